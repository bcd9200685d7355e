#include "windowsettings.h"

#include "numbers/integertext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace {

QString UsableSettingsPath(const QString& besideExecutable)
{
    if (QSettings(besideExecutable, QSettings::IniFormat).isWritable())
        return besideExecutable;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u'/'
        + QFileInfo(besideExecutable).fileName();
}

}  // namespace

QString IniPathForExecutable(const QString& executablePath)
{
    const QFileInfo info(executablePath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString folder = executablePath.left(executablePath.size() - name.size());
    return folder + base + QStringLiteral(".ini");
}

std::optional<int32_t> ReadIniInteger(QStringView text)
{
    // The integer-text rule reads both forms; it also takes blanks, a sign before the
    // hexadecimal prefix and a bare "x", which an ini value may not have.
    if (text.startsWith(u"0x") || text.startsWith(u"0X") || text.startsWith(u'$'))
        return TryParseInteger(text);
    const QStringView digits = text.startsWith(u'+') || text.startsWith(u'-') ? text.sliced(1) : text;
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return TryParseInteger(text);
}

WindowSettings::WindowSettings(const QString& besideExecutable)
    : path_(UsableSettingsPath(besideExecutable)), besideExecutable_(besideExecutable)
{
}

QString WindowSettings::readPath() const
{
    return QFileInfo::exists(path_) ? path_ : besideExecutable_;
}

std::optional<int32_t> WindowSettings::readInteger(const QString& section, const QString& key) const
{
    const QSettings ini(readPath(), QSettings::IniFormat);
    const QVariant value = ini.value(section + u'/' + key);
    if (!value.isValid())
        return std::nullopt;
    return ReadIniInteger(value.toString());
}

QString WindowSettings::readText(const QString& section, const QString& key) const
{
    return QSettings(path_, QSettings::IniFormat).value(section + u'/' + key).toString();
}

bool WindowSettings::writeIntegers(const QString& section, const std::vector<std::pair<QString, int32_t>>& values) const
{
    if (readPath() != path_ && QFileInfo::exists(besideExecutable_)) {
        // The user's copy starts as the file beside the executable, so that what else it
        // holds carries over; writable, though the original is not.
        QDir().mkpath(QFileInfo(path_).path());
        if (QFile::copy(besideExecutable_, path_))
            QFile::setPermissions(path_, QFile::permissions(path_) | QFile::ReadOwner | QFile::WriteOwner);
    }
    QSettings ini(path_, QSettings::IniFormat);
    ini.beginGroup(section);
    for (const auto& [key, value] : values)
        ini.setValue(key, value);
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}
