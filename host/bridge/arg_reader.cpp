/*
 * Decodes JSON command arguments into typed values. The free decode functions check a value's type
 * and, for integers, its range, and throw DecodeError with a message that describes the offending
 * value. ArgReader looks keys up in one command's argument object and rethrows those errors as
 * ArgumentError naming the key and the command.
 */
#include "bridge/arg_reader.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace velmora::bridge {

namespace {

// Long values are cut in messages so a huge argument never floods a rejection.
constexpr qsizetype kMaxQuotedLength = 64;

// Whole doubles below 1e18 in magnitude are shown as integers, which keeps the cast inside long
// long range: 3.0 gives integer `3` and 2.5 gives floating point `2.5`. Strings longer than 64
// characters are cut there and an ellipsis is added.
std::string describe(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
      return "null";
    case QJsonValue::Bool:
      return std::string("boolean `") + (value.toBool() ? "true" : "false") + "`";
    case QJsonValue::Double: {
      const double number = value.toDouble();
      if (std::trunc(number) == number && std::abs(number) < 1e18) {
        return "integer `" + std::to_string(static_cast<long long>(number)) + "`";
      }
      return "floating point `" +
             QString::number(number, 'g', QLocale::FloatingPointShortest).toStdString() + "`";
    }
    case QJsonValue::String: {
      QString text = value.toString();
      if (text.size() > kMaxQuotedLength) {
        text = text.left(kMaxQuotedLength) + QStringLiteral("…");
      }
      return "string \"" + text.toStdString() + "\"";
    }
    case QJsonValue::Array:
      return "sequence";
    case QJsonValue::Object:
      return "map";
  }
  return "value";
}

}  // namespace

QString decodeString(const QJsonValue& value) {
  if (!value.isString()) {
    throw DecodeError("invalid type: " + describe(value) + ", expected a string");
  }
  return value.toString();
}

// A non-number, a non-finite value or a fraction is an invalid type; a whole number outside the
// int32 range is an invalid value. For example 3.5 gives invalid type: floating point `3.5`,
// expected i32, while 3000000000 gives invalid value: integer `3000000000`, expected i32.
std::int32_t decodeI32(const QJsonValue& value) {
  if (!value.isDouble()) {
    throw DecodeError("invalid type: " + describe(value) + ", expected i32");
  }
  const double number = value.toDouble();
  if (!std::isfinite(number) || std::trunc(number) != number) {
    throw DecodeError("invalid type: " + describe(value) + ", expected i32");
  }
  if (number < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
      number > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    throw DecodeError("invalid value: " + describe(value) + ", expected i32");
  }
  return static_cast<std::int32_t>(number);
}

bool decodeBool(const QJsonValue& value) {
  if (!value.isBool()) {
    throw DecodeError("invalid type: " + describe(value) + ", expected a boolean");
  }
  return value.toBool();
}

QJsonObject decodeObject(const QJsonValue& value, const char* recordName) {
  if (!value.isObject()) {
    throw DecodeError("invalid type: " + describe(value) + ", expected struct " + recordName);
  }
  return value.toObject();
}

QString requireStringField(const QJsonObject& object, const char* field) {
  if (!object.contains(QLatin1String(field))) {
    throw DecodeError(std::string("missing field `") + field + "`");
  }
  return decodeString(object.value(QLatin1String(field)));
}

std::int32_t requireI32Field(const QJsonObject& object, const char* field) {
  if (!object.contains(QLatin1String(field))) {
    throw DecodeError(std::string("missing field `") + field + "`");
  }
  return decodeI32(object.value(QLatin1String(field)));
}

ArgReader::ArgReader(QString command, QJsonObject args)
    : command_(std::move(command)), args_(std::move(args)) {}

// Only an absent key fails here; a key present with null is returned and then fails its decode
// with invalid type: null.
QJsonValue ArgReader::required(const char* key) const {
  const auto it = args_.constFind(QLatin1String(key));
  if (it == args_.constEnd()) {
    throw ArgumentError("command " + command_.toStdString() + " missing required key " + key);
  }
  return it.value();
}

// Returns the error rather than throwing it, so callers write throw invalid(...) inside their
// catch blocks.
ArgumentError ArgReader::invalid(const char* key, const char* message) const {
  return ArgumentError(std::string("invalid args `") + key + "` for command `" +
                       command_.toStdString() + "`: " + message);
}

QString ArgReader::string(const char* key) const {
  const QJsonValue value = required(key);
  try {
    return decodeString(value);
  } catch (const DecodeError& error) {
    throw invalid(key, error.what());
  }
}

bool ArgReader::boolean(const char* key) const {
  const QJsonValue value = required(key);
  try {
    return decodeBool(value);
  } catch (const DecodeError& error) {
    throw invalid(key, error.what());
  }
}

// A missing key reads as Undefined, so absent and null both give nullopt; any other non-string
// value is rejected.
std::optional<QString> ArgReader::optionalString(const char* key) const {
  const QJsonValue value = args_.value(QLatin1String(key));
  if (value.isNull() || value.isUndefined()) {
    return std::nullopt;
  }
  try {
    return decodeString(value);
  } catch (const DecodeError& error) {
    throw invalid(key, error.what());
  }
}

}  // namespace velmora::bridge
