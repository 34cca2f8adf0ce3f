/*
 * Tests the two answer parsers against accepted and rejected bodies, then runs locateByAddress
 * against two local test servers that stand in for the primary and secondary services. The
 * fixture's settings point at routes on those servers. Each test checks the returned object and,
 * where it matters, which server was asked.
 */
#include "location/location_commands.h"

#include "files/test_http_server.h"

#include <gtest/gtest.h>

#include <QJsonObject>

namespace velmora::location {
namespace {

using velmora::testing::ScopedApplication;
using velmora::testing::TestHttpServer;

TEST(LocationAnswers, PrimaryNeedsSuccessAndTwoNumbers) {
  EXPECT_EQ(parsePrimaryAnswer(R"({"status":"success","lat":-6,"lon":39.28})"),
            (std::pair{-6.0, 39.28}));
  // Each body breaks one rule: a wrong status, a string coordinate, a missing lon, non-JSON text,
  // or a non-object.
  for (const char* body :
       {R"({"status":"fail","lat":1,"lon":2})", R"({"status":"success","lat":"1","lon":2})",
        R"({"status":"success","lat":1})", "not json", "[]"}) {
    EXPECT_FALSE(parsePrimaryAnswer(body)) << body;
  }
}

TEST(LocationAnswers, SecondaryNeedsExactlyTwoDecimalParts) {
  EXPECT_EQ(parseSecondaryAnswer(R"({"loc":"-6.8160,39.2803"})"), (std::pair{-6.816, 39.2803}));
  // A leading "+" is accepted, and an integer part such as "2" reads as 2.0.
  EXPECT_EQ(parseSecondaryAnswer(R"({"loc":"+1.5,2"})"), (std::pair{1.5, 2.0}));
  // These are refused: a third part, another separator, a blank after the comma, letters, an
  // array, empty sides and a missing loc.
  for (const char* body : {R"({"loc":"1,2,3"})", R"({"loc":"1;2"})", R"({"loc":"1, 2"})",
                           R"({"loc":"a,b"})", R"({"loc":[1,2]})", R"({"loc":","})", "{}"}) {
    EXPECT_FALSE(parseSecondaryAnswer(body)) << body;
  }
}

class Location : public ::testing::Test {
 protected:
  config::LocationSettings settings() const {
    return {primary.url("/json/?fields=lat,lon,status"), secondary.url("/json")};
  }
  ScopedApplication application;
  TestHttpServer primary;
  TestHttpServer secondary;
};

TEST_F(Location, FirstServiceAnswers) {
  primary.route("/json/?fields=lat,lon,status",
                {200, "OK", R"({"status":"success","lat":-6.8,"lon":39})"});
  const auto outcome = locateByAddress(settings());
  ASSERT_TRUE(outcome.ok());
  const QJsonObject result = outcome.value().toObject();
  EXPECT_EQ(result.value("lat").toDouble(), -6.8);
  EXPECT_EQ(result.value("lng").toDouble(), 39);
  EXPECT_EQ(result.value("accuracy").toString(), "ip-based (~city level)");
  // A usable first answer means the second service is never contacted.
  EXPECT_TRUE(secondary.requests().isEmpty());
}

TEST_F(Location, FallsBackToTheSecondService) {
  // A well-formed body whose status is "fail" is enough to move on to the second service.
  primary.route("/json/?fields=lat,lon,status", {200, "OK", R"({"status":"fail"})"});
  secondary.route("/json", {200, "OK", R"({"loc":"-3.37,36.68"})"});
  const auto outcome = locateByAddress(settings());
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.value().toObject().value("lat").toDouble(), -3.37);
  EXPECT_EQ(outcome.value().toObject().value("lng").toDouble(), 36.68);
}

TEST_F(Location, BothFailingGivesTheConnectionText) {
  primary.route("/json/?fields=lat,lon,status", {200, "OK", "", "application/json", false, true});
  secondary.route("/json", {200, "OK", R"({"loc":"1,2,3"})"});
  const auto started = std::chrono::steady_clock::now();
  const auto outcome = locateByAddress(settings());
  const auto waited = std::chrono::steady_clock::now() - started;
  // The first service uses up its whole limit. The second service's three-part loc is then
  // rejected, which leaves the fixed failure text.
  EXPECT_EQ(outcome.error(),
            "Unable to determine location. Please check your internet connection.");
  EXPECT_GE(waited, std::chrono::milliseconds(4900));  // the silent service is given 5 s
  EXPECT_LT(waited, std::chrono::seconds(8));
  // Exactly one request shows that the fallback still ran after the timeout.
  EXPECT_EQ(secondary.requests().size(), 1);
}

}  // namespace
}  // namespace velmora::location
