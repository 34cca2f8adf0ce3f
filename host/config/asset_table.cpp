#include "config/asset_table.h"

#include <brotli/decode.h>

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

Q_LOGGING_CATEGORY(lcAssets, "velmora.assets")

namespace velmora::config {

std::string_view mediaTypeFor(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".ico", "image/x-icon"},
      {".json", "application/json"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain"},
  }};
  const auto slash = key.rfind('/');
  const auto dot = key.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return "application/octet-stream";
  }
  const std::string_view extension = key.substr(dot);
  for (const auto& [ext, type] : kTypes) {
    if (ext == extension) {
      return type;
    }
  }
  return "application/octet-stream";
}

const EmbeddedAsset* findAsset(const AssetTable& table, std::string_view key) {
  const auto it = std::lower_bound(
      table.entries.begin(), table.entries.end(), key,
      [](const EmbeddedAsset& entry, std::string_view wanted) { return entry.key < wanted; });
  if (it == table.entries.end() || it->key != key) {
    return nullptr;
  }
  return &*it;
}

namespace {

std::optional<QByteArray> decompress(const AssetTable& table, const EmbeddedAsset& entry) {
  if (entry.offset > table.blob.size() || entry.compressedSize > table.blob.size() - entry.offset) {
    return std::nullopt;
  }
  QByteArray out(static_cast<qsizetype>(entry.originalSize), Qt::Uninitialized);
  std::size_t decodedSize = entry.originalSize;
  const auto result =
      BrotliDecoderDecompress(entry.compressedSize, table.blob.data() + entry.offset, &decodedSize,
                              reinterpret_cast<uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != entry.originalSize) {
    qCWarning(lcAssets) << "Asset"
                        << QByteArray(entry.key.data(), static_cast<qsizetype>(entry.key.size()))
                        << "could not be decompressed";
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<ServedAsset> lookupAsset(const AssetTable& table, std::string_view path) {
  const std::string requested(path);
  const EmbeddedAsset* entry = findAsset(table, requested);
  if (entry == nullptr) {
    qCDebug(lcAssets, "Asset `%s` not found; trying `%s.html`", requested.c_str(),
            requested.c_str());
    entry = findAsset(table, requested + ".html");
  }
  if (entry == nullptr) {
    qCDebug(lcAssets, "Asset `%s` not found; trying `%s/index.html`", requested.c_str(),
            requested.c_str());
    const bool endsWithSlash = !requested.empty() && requested.back() == '/';
    entry = findAsset(table, endsWithSlash ? requested + "index.html" : requested + "/index.html");
  }
  if (entry == nullptr) {
    qCDebug(lcAssets, "Asset `%s` not found; fallback to index.html", requested.c_str());
    entry = findAsset(table, "/index.html");
  }
  if (entry == nullptr) {
    return std::nullopt;
  }
  auto body = decompress(table, *entry);
  if (!body) {
    return std::nullopt;
  }
  const auto type = mediaTypeFor(entry->key);
  return ServedAsset{std::move(*body), QByteArray(type.data(), static_cast<qsizetype>(type.size())),
                     entry->key};
}

}  // namespace velmora::config
