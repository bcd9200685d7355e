#include "windowsettings.h"

#include "dialogs/integertext.h"

#include <QFileInfo>
#include <QSettings>

namespace {
const QString section = QStringLiteral("RozevUduv");
}

QString IniPathForExecutable(const QString& executablePath)
{
    const QFileInfo info(executablePath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString folder = executablePath.left(executablePath.size() - name.size());
    return folder + base + QStringLiteral(".ini");
}

int32_t WindowSettings::readEdge(const QString& key, int32_t fallback) const
{
    QSettings ini(path_, QSettings::IniFormat);
    const QVariant value = ini.value(section + u'/' + key);
    if (!value.isValid())
        return fallback;
    return TryParseInteger(value.toString()).value_or(fallback);
}

bool WindowSettings::writePosition(QPoint topLeft) const
{
    QSettings ini(path_, QSettings::IniFormat);
    ini.beginGroup(section);
    ini.setValue(QStringLiteral("Left"), topLeft.x());
    ini.setValue(QStringLiteral("Top"), topLeft.y());
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}
