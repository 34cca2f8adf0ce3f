/*
 * Finds an approximate position for the get_location command from two IP-geolocation lookups.
 * locateByAddress fetches the primary URL first. Only when that fetch does not complete, or its
 * body fails parsePrimaryAnswer, does it fetch the secondary URL and read it with
 * parseSecondaryAnswer. Both fetches go through fetchBody with the same time limit and the
 * caller's stop token, and both parsers start from jsonObject. locationCommands registers the
 * lookup as a worker command that holds its own copy of the settings.
 */
#include "location/location_commands.h"

#include "files/http_fetch.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <chrono>

namespace velmora::location {

using bridge::ArgReader;
using bridge::CommandOutcome;
using bridge::Invocation;
using bridge::RunsOn;

namespace {

// The limit applies to each fetch on its own, so a full fallback can take about twice this long.
constexpr std::chrono::seconds kLookupLimit(5);

// A decimal number and nothing else (no blanks); a leading "+" is allowed.
std::optional<double> readDecimal(const QString& text) {
  QByteArray bytes = text.toLatin1();
  if (text.size() != bytes.size() || bytes.isEmpty()) {
    return std::nullopt;
  }
  const char* begin = bytes.constData();
  const char* end = begin + bytes.size();
  // std::from_chars rejects a leading "+", so it is skipped here. A following "-" or nothing at
  // all is then refused, so "+-1" and "+" fail while "+1.5" gives 1.5.
  if (*begin == '+') {
    ++begin;
    if (begin == end || *begin == '-') {
      return std::nullopt;
    }
  }
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // Anything left unparsed, such as the blank in "1 ", or a value out of double range gives no
  // result.
  if (error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

std::optional<QJsonObject> jsonObject(const QByteArray& body) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  // Only a top-level object counts, so "[]" or text that is not JSON gives no result.
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    return std::nullopt;
  }
  return document.object();
}

QByteArray fetchBody(const QString& url, const std::stop_token& stop, bool* ok) {
  net::HttpRequest request;
  request.url = url;
  request.timeLimit = kLookupLimit;
  request.stop = stop;
  // ok is true only for a Complete outcome. The body is returned either way, so callers must test
  // ok before using it.
  const net::HttpResponse response = net::httpFetch(request);
  *ok = response.outcome == net::HttpResponse::Outcome::Complete;
  return response.body;
}

}  // namespace

std::optional<std::pair<double, double>> parsePrimaryAnswer(const QByteArray& body) {
  const auto object = jsonObject(body);
  if (!object || object->value(QLatin1String("status")).toString() != QLatin1String("success")) {
    return std::nullopt;
  }
  const QJsonValue lat = object->value(QLatin1String("lat"));
  const QJsonValue lon = object->value(QLatin1String("lon"));
  // Coordinates must be JSON numbers, so "lat":"1" is rejected even though it reads as a number.
  // The status must also be the exact string "success".
  if (!lat.isDouble() || !lon.isDouble()) {
    return std::nullopt;
  }
  return std::pair{lat.toDouble(), lon.toDouble()};
}

std::optional<std::pair<double, double>> parseSecondaryAnswer(const QByteArray& body) {
  const auto object = jsonObject(body);
  if (!object) {
    return std::nullopt;
  }
  const QJsonValue loc = object->value(QLatin1String("loc"));
  if (!loc.isString()) {
    return std::nullopt;
  }
  const QStringList parts = loc.toString().split(u',');
  // There must be exactly one comma: "1,2,3" and "1;2" fail here, and each side must then be a
  // whole decimal with no blanks.
  if (parts.size() != 2) {
    return std::nullopt;
  }
  const auto lat = readDecimal(parts[0]);
  const auto lng = readDecimal(parts[1]);
  if (!lat || !lng) {
    return std::nullopt;
  }
  return std::pair{*lat, *lng};
}

CommandOutcome locateByAddress(const config::LocationSettings& settings,
                               const std::stop_token& stop) {
  const auto answer = [](std::pair<double, double> position) {
    QJsonObject result;
    result.insert(QStringLiteral("lat"), position.first);
    result.insert(QStringLiteral("lng"), position.second);
    result.insert(QStringLiteral("accuracy"), QStringLiteral("ip-based (~city level)"));
    return CommandOutcome::success(result);
  };
  bool received = false;
  QByteArray body = fetchBody(settings.primaryUrl, stop, &received);
  if (received) {
    if (const auto position = parsePrimaryAnswer(body)) {
      return answer(*position);
    }
  }
  // Reached when the first fetch failed or its answer was unusable. The same received flag is
  // overwritten by this fetch.
  body = fetchBody(settings.secondaryUrl, stop, &received);
  if (received) {
    if (const auto position = parseSecondaryAnswer(body)) {
      return answer(*position);
    }
  }
  return CommandOutcome::failure(
      QStringLiteral("Unable to determine location. Please check your internet connection."));
}

bridge::CommandList locationCommands(const config::LocationSettings& settings) {
  bridge::CommandList commands;
  commands.push_back(
      {QStringLiteral("get_location"), RunsOn::Worker, [settings](const ArgReader&) -> Invocation {
         return [settings](const bridge::CallContext& context) {
           return locateByAddress(settings, context.stop);
         };
       }});
  return commands;
}

}  // namespace velmora::location
