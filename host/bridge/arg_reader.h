#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace velmora::bridge {

// Thrown while decoding a command's arguments; what() is the complete rejection text.
class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by field decoders inside a record; turned into an "invalid args" rejection for the key.
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Field decoders shared by argument keys and record fields. Messages follow one style:
// "invalid type: floating point `10.5`, expected i32".
QString decodeString(const QJsonValue& value);
std::int32_t decodeI32(const QJsonValue& value);
bool decodeBool(const QJsonValue& value);
QJsonObject decodeObject(const QJsonValue& value, const char* recordName);
QString requireStringField(const QJsonObject& object, const char* field);
std::int32_t requireI32Field(const QJsonObject& object, const char* field);

// Reads one command's arguments by key. Unknown keys are ignored.
class ArgReader {
 public:
  ArgReader(QString command, QJsonObject args);

  QString string(const char* key) const;
  std::optional<QString> optionalString(const char* key) const;
  bool boolean(const char* key) const;

  // Decodes a record with decode(const QJsonObject&); a DecodeError becomes "invalid args".
  template <typename Decode>
  auto record(const char* key, const char* recordName, Decode decode) const {
    const QJsonValue value = required(key);
    try {
      return decode(decodeObject(value, recordName));
    } catch (const DecodeError& error) {
      throw invalid(key, error.what());
    }
  }

 private:
  QJsonValue required(const char* key) const;
  ArgumentError invalid(const char* key, const char* message) const;

  QString command_;
  QJsonObject args_;
};

}  // namespace velmora::bridge
