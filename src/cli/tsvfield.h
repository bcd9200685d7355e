#pragma once
// Fields of pelko-texts' tab-separated lines: tab, line feed and backslash are written
// as \t, \n and \\.

#include <QString>

#include <optional>

namespace cli {

QString escapeField(QStringView text);
// nullopt when the field holds a backslash that starts none of the three escapes.
std::optional<QString> unescapeField(QStringView field);

}  // namespace cli
