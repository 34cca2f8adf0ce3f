#pragma once

#include <QString>

#include <optional>

namespace velmora::files {

// Why name cannot be used as exactly one path component inside a folder, or nothing when it
// can: empty, ".", "..", and names holding "/", "\" or NUL are refused.
std::optional<QString> componentProblem(const QString& name);

// The n-th candidate for a wanted download name: n = 0 is the name itself, then
// "report (1).csv", "archive.tar (1).gz", "notes (1)".
QString numberedName(const QString& wanted, int n);

}  // namespace velmora::files
