#pragma once
// Settings between runs: an ini file beside the executable, section "RozevUduv" with
// the main window's "Left" and "Top", a section of the drawing window's, and section
// "Host" with "ProgID", the identifier of the CAD program that Pelko drives on Windows.

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The executable's path with the extension of its file name replaced by ".ini"
// (appended when the name has none).
QString IniPathForExecutable(const QString& executablePath);

// An ini integer: decimal with an optional sign, or hexadecimal after "0x", "0X" or "$";
// none for anything else.
std::optional<int32_t> ReadIniInteger(QStringView text);

class WindowSettings {
public:
    // `besideExecutable`: the settings file beside the executable. Where it cannot be
    // written (a program installed for all users, run by one of them), the user's own
    // copy in the configuration folder is read and written instead, as Windows does;
    // until that copy exists, the file beside the executable is read, and the first write
    // starts the copy from it.
    explicit WindowSettings(const QString& besideExecutable);

    // The file written.
    const QString& path() const { return path_; }

    // The integer stored under `key` of `section`; none when the key is missing or its
    // value is no integer (ReadIniInteger).
    std::optional<int32_t> readInteger(const QString& section, const QString& key) const;
    // The text stored under `key` of `section`; empty when the key is missing.
    QString readText(const QString& section, const QString& key) const;
    // Writes the values as decimal integers; false when the file cannot be written.
    bool writeIntegers(const QString& section, const std::vector<std::pair<QString, int32_t>>& values) const;

private:
    QString readPath() const;

    QString path_;
    QString besideExecutable_;
};
