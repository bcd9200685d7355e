#include "dxferror.h"

namespace cad {

namespace {

std::string compose(const QString& file, int line, const QString& message)
{
    QString text;
    if (!file.isEmpty())
        text += file + QStringLiteral(": ");
    if (line > 0)
        text += QStringLiteral("%1 行目: ").arg(line);
    return (text + message).toStdString();
}

}  // namespace

DxfError::DxfError(const QString& file, int line, const QString& message)
    : std::runtime_error(compose(file, line, message))
{
}

DxfError::DxfError(const QString& message) : std::runtime_error(message.toStdString()) {}

}  // namespace cad
