#pragma once

#include <QByteArray>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace velmora::config {

// One file of the interface build, stored Brotli-compressed inside the executable.
struct EmbeddedAsset {
  std::string_view key;  // "/" + path relative to the build output folder
  std::size_t offset;
  std::size_t compressedSize;
  std::size_t originalSize;
};

// Entries sorted by key; offsets point into blob.
struct AssetTable {
  std::span<const EmbeddedAsset> entries;
  std::span<const unsigned char> blob;
};

struct ServedAsset {
  QByteArray body;
  QByteArray mediaType;
  std::string_view key;
};

// The table generated from the interface build at compile time.
AssetTable embeddedAssetTable();

std::string_view mediaTypeFor(std::string_view key);

const EmbeddedAsset* findAsset(const AssetTable& table, std::string_view key);

// Resolves a request path with the fallbacks p, p + ".html", p + "/index.html", "/index.html"
// and returns the decompressed bytes; nothing when even "/index.html" is missing or corrupt.
std::optional<ServedAsset> lookupAsset(const AssetTable& table, std::string_view path);

}  // namespace velmora::config
