#pragma once

#include "bridge/command.h"
#include "config/host_settings.h"

#include <optional>
#include <stop_token>
#include <utility>

namespace velmora::location {

// Reads the first lookup's answer: {"status":"success","lat":..,"lon":..}.
std::optional<std::pair<double, double>> parsePrimaryAnswer(const QByteArray& body);
// Reads the second lookup's answer: {"loc":"<lat>,<lng>"}.
std::optional<std::pair<double, double>> parseSecondaryAnswer(const QByteArray& body);

// Asks the two IP-geolocation services in turn, each with a 5-second limit.
bridge::CommandOutcome locateByAddress(const config::LocationSettings& settings,
                                       const std::stop_token& stop = {});

bridge::CommandList locationCommands(const config::LocationSettings& settings);

}  // namespace velmora::location
