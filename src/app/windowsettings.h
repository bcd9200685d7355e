#pragma once
// The main window's position between runs: an ini file beside the executable,
// section "RozevUduv", keys "Left" and "Top".

#include <QPoint>
#include <QString>

#include <cstdint>

// The executable's path with the extension of its file name replaced by ".ini"
// (appended when the name has none).
QString IniPathForExecutable(const QString& executablePath);

class WindowSettings {
public:
    explicit WindowSettings(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    // The integer stored under `key`, or `fallback` when the key is missing or
    // its value is no integer text (decimal with sign, "0x" or "$" hexadecimal).
    int32_t readEdge(const QString& key, int32_t fallback) const;
    // Writes "Left" and "Top" as decimal integers; false when the file cannot be written.
    bool writePosition(QPoint topLeft) const;

private:
    QString path_;
};
