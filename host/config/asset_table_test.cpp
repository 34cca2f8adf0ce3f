/*
 * Tests asset lookup in two ways: against a small in-memory table built by Brotli-compressing each
 * given file into one shared blob, and against the table embedded in the executable. The fixture
 * owns the key strings, entries and blob, and the AssetTable it hands out is only spans over them,
 * so that table is valid only while the fixture lives. The cases cover exact keys, the .html and
 * /index.html fallbacks, the shell served for unknown paths, and the empty result when the shell
 * is missing or its sizes disagree.
 */
#include "config/asset_table.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::config {
namespace {

// A small table built the way the packer builds the embedded one.
class FixtureTable {
 public:
  // Each file's compressed bytes are appended to blob_, so an entry's offset is the blob size
  // before the append; for example, files that compress to 10 and 7 bytes get offsets 0 and 10.
  explicit FixtureTable(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [key, content] : files) {
      // The buffer starts at the encoder's worst-case bound plus slack. BrotliEncoderCompress
      // reads size as the buffer capacity and writes back the number of bytes used, which the
      // resize below keeps.
      std::size_t size = BrotliEncoderMaxCompressedSize(content.size()) + 64;
      std::string packed(size, '\0');
      BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                            content.size(), reinterpret_cast<const uint8_t*>(content.data()), &size,
                            reinterpret_cast<uint8_t*>(packed.data()));
      packed.resize(size);
      keys_.push_back(key);
      // The key is left empty here because keys_ may still reallocate while files are added, and
      // moving a short string moves its characters, which would leave earlier string_views
      // dangling.
      entries_.push_back({{}, blob_.size(), packed.size(), content.size()});
      blob_.insert(blob_.end(), packed.begin(), packed.end());
    }
    // Keys are pointed at only after keys_ has stopped growing, so each view refers to its
    // string's final storage.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      entries_[i].key = keys_[i];
    }
  }
  // The spans refer to the fixture's own vectors, so the table must not outlive the fixture.
  AssetTable table() const { return {entries_, blob_}; }
  // Mutable access lets a test corrupt entry sizes in place without rebuilding the blob.
  std::vector<EmbeddedAsset>& entries() { return entries_; }

 private:
  std::vector<std::string> keys_;
  std::vector<EmbeddedAsset> entries_;
  std::vector<unsigned char> blob_;
};

// Keys must be given sorted, as the packer emits them.
FixtureTable interfaceBuild() {
  // The files include a nested index.html and a top-level .html page, so each fallback step has a
  // target.
  return FixtureTable({
      {"/assets/index-0WqgY4A9.css", "body{margin:0}"},
      {"/assets/index-DhbOYnOE.js", "console.log('entry')"},
      {"/assets/velmora-logo.svg", "<svg/>"},
      {"/docs/index.html", "<p>docs</p>"},
      {"/index.html", "<!doctype html><title>Velmora</title>"},
      {"/privacy.html", "<p>privacy</p>"},
  });
}

// Paths with no match, such as a client route or a missing script, are expected to fall back to
// the shell /index.html; /privacy is expected to resolve through the .html step and /docs through
// the /index.html step.
TEST(AssetLookup, FallbacksAndMediaTypes) {
  const FixtureTable fixture = interfaceBuild();
  struct Case {
    const char* path;
    const char* servedKey;
    const char* mediaType;
  };
  const std::vector<Case> cases = {
      {"/assets/index-0WqgY4A9.css", "/assets/index-0WqgY4A9.css", "text/css"},
      {"/assets/index-DhbOYnOE.js", "/assets/index-DhbOYnOE.js", "text/javascript"},
      {"/assets/velmora-logo.svg", "/assets/velmora-logo.svg", "image/svg+xml"},
      {"/privacy", "/privacy.html", "text/html"},
      {"/docs", "/docs/index.html", "text/html"},
      {"/docs/", "/docs/index.html", "text/html"},
      {"/", "/index.html", "text/html"},
      {"/chats/42", "/index.html", "text/html"},
      {"/assets/missing.js", "/index.html", "text/html"},
  };
  for (const auto& c : cases) {
    const auto served = lookupAsset(fixture.table(), c.path);
    ASSERT_TRUE(served.has_value()) << c.path;
    EXPECT_EQ(served->key, c.servedKey) << c.path;
    EXPECT_EQ(served->mediaType, QByteArray(c.mediaType)) << c.path;
  }
  // This checks that the body is the decompressed content, not the stored Brotli bytes.
  EXPECT_EQ(lookupAsset(fixture.table(), "/assets/index-0WqgY4A9.css")->body,
            QByteArray("body{margin:0}"));
}

TEST(AssetLookup, MissingShellOrCorruptEntryServesNothing) {
  const FixtureTable noShell(
      std::vector<std::pair<std::string, std::string>>{{"/assets/a.js", "a"}});
  // Only a script is present, so an unknown path has no shell to fall back to and the result is
  // empty.
  EXPECT_FALSE(lookupAsset(noShell.table(), "/anything").has_value());

  FixtureTable corrupt = interfaceBuild();
  for (auto& entry : corrupt.entries()) {
    // Every entry, the shell included, now claims one more byte than it decompresses to, so even
    // the direct shell lookup fails.
    entry.originalSize += 1;  // decompressed size no longer matches
  }
  EXPECT_FALSE(lookupAsset(corrupt.table(), "/index.html").has_value());
}

// Runs against the table compiled into the executable, so it fails if the interface build was not
// embedded or was embedded out of order.
TEST(AssetLookup, EmbeddedTableHoldsTheInterfaceBuild) {
  const AssetTable table = embeddedAssetTable();
  const auto shell = lookupAsset(table, "/index.html");
  ASSERT_TRUE(shell.has_value());
  EXPECT_TRUE(shell->body.contains("<title>Velmora</title>"));
  EXPECT_TRUE(shell->body.contains("id=\"root\""));
  // Requiring each key to be strictly less than the next also rules out duplicate keys, as the
  // header's sorted-by-key rule requires.
  for (std::size_t i = 1; i < table.entries.size(); ++i) {
    EXPECT_LT(table.entries[i - 1].key, table.entries[i].key);
  }
}

}  // namespace
}  // namespace velmora::config
