/*
 * Turns a page's files into asset table data. read_page_directory collects every regular file
 * under a directory as a key starting with "/". pack_assets sorts the files, builds a perfect hash
 * over their keys and brotli-compresses all files on worker threads. It then appends the streams
 * to one blob in slot order, recording each entry's offset and sizes. It also collects SHA-256
 * source hashes of the .js files and builds a second perfect hash over the .html pages, each
 * holding its inline script hashes. The string_view vectors point into strings owned by the same
 * PackedAssets, which is returned behind a unique_ptr.
 */
#include "pack.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <sstream>
#include <thread>

#include <brotli/encode.h>

#include "sha256.hpp"

namespace asset_pack {

namespace {

std::expected<std::string, std::string> compressed(std::string_view bytes, int quality) {
  // The buffer is sized to brotli's worst case for this input, so one-shot compression has room.
  // size goes in as the capacity and comes back as the written length, which the resize at the end
  // keeps.
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(quality, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data()))) {
    return std::unexpected(std::string("brotli compression failed"));
  }
  out.resize(size);
  return out;
}

// The biggest files come first so the parallel compression ends together.
std::vector<std::string> compress_all(const std::vector<SourceFile>& files, int quality, std::string& error) {
  // results is indexed by original file position, while order holds that position largest-first.
  // Each worker takes the next index from the atomic counter, so each file is compressed once, and
  // workers write to distinct slots without a lock.
  std::vector<std::string> results(files.size());
  std::vector<std::size_t> order(files.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::ranges::sort(order, std::greater{}, [&](std::size_t i) { return files[i].bytes.size(); });

  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  {
    std::vector<std::jthread> workers;
    // hardware_concurrency() may return 0; max keeps at least one worker.
    for (unsigned w = 0; w < std::max(1u, std::thread::hardware_concurrency()); ++w) {
      workers.emplace_back([&] {
        // next++ is an atomic fetch-and-increment: two workers never get the same i. A worker
        // stops once i passes the end.
        for (std::size_t i; (i = next++) < order.size();) {
          auto result = compressed(files[order[i]].bytes, quality);
          if (!result) failed = true;
          else results[order[i]] = std::move(*result);
        }
      });
    }
  }
  // The jthreads join when the block above ends, so failed and results are complete here. A
  // failure does not stop the other workers; a single message is reported.
  if (failed) error = "brotli compression failed";
  return results;
}

bool is_html(std::string_view key) { return key.ends_with(".html"); }

std::string lowered(std::string_view s) {
  std::string out(s);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::vector<std::string> inline_script_hashes(std::string_view html) {
  std::vector<std::string> hashes;
  // Matching runs on a lowercased copy, so "<SCRIPT" is found too. tolower works byte by byte, so
  // offsets match the original, and the hashed body is cut from the original html. For example,
  // "<SCRIPT>a()</script>" hashes "a()".
  const auto lower = lowered(html);
  for (std::size_t at = lower.find("<script"); at != std::string::npos; at = lower.find("<script", at + 1)) {
    const auto tag_end = lower.find('>', at);
    // An unclosed tag or element ends the scan; only the scripts before it are hashed.
    if (tag_end == std::string::npos) break;
    const std::string_view tag(lower.data() + at, tag_end - at);
    const auto close = lower.find("</script", tag_end);
    if (close == std::string::npos) break;
    // src only counts when a space, tab or newline comes before it. The search then resumes after
    // the closing tag.
    const bool has_src = tag.find(" src=") != std::string_view::npos || tag.find("\tsrc=") != std::string_view::npos ||
                         tag.find("\nsrc=") != std::string_view::npos;
    if (!has_src) hashes.push_back(sha256_source(html.substr(tag_end + 1, close - tag_end - 1)));
    at = close;
  }
  return hashes;
}

std::expected<std::vector<SourceFile>, std::string> read_page_directory(const std::filesystem::path& dist) {
  std::error_code ec;
  std::vector<SourceFile> files;
  // With an error_code the loop stops at the first listing error, and that error is reported after
  // the loop. For example, dist/js/app.js becomes "/js/app.js".
  for (auto it = std::filesystem::recursive_directory_iterator(dist, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) return std::unexpected("cannot read " + it->path().string());
    files.push_back({"/" + it->path().lexically_relative(dist).generic_string(), std::move(bytes).str()});
  }
  if (ec) return std::unexpected("cannot list " + dist.string() + ": " + ec.message());
  // Sorting by key makes the order independent of directory listing order.
  std::ranges::sort(files, {}, &SourceFile::key);
  return files;
}

framework::AssetTable PackedAssets::table() const {
  return framework::AssetTable({blob, entries, index.view(), script_hash_views, inline_hashes, html_index.view()});
}

std::expected<std::unique_ptr<PackedAssets>, std::string> pack_assets(std::vector<SourceFile> files, int quality) {
  // Sorting fixes each file's index, which the perfect hash and key_of_slot refer to.
  std::ranges::sort(files, {}, &SourceFile::key);
  for (const auto& file : files) {
    if (!file.key.starts_with('/')) return std::unexpected("asset key without a leading \"/\": " + file.key);
  }

  auto packed = std::make_unique<PackedAssets>();
  std::vector<std::string> keys;
  for (const auto& file : files) keys.push_back(file.key);
  auto index = framework::build_perfect_hash(keys);
  if (!index) return std::unexpected(index.error());
  packed->index = std::move(*index);

  std::string error;
  const auto streams = compress_all(files, quality, error);
  if (!error.empty()) return std::unexpected(error);

  packed->keys.reserve(files.size());
  // key_of_slot maps each slot to a file index, so keys, entries and blob all follow slot order.
  for (auto key : packed->index.key_of_slot) packed->keys.push_back(files[key].key);
  for (std::size_t slot = 0; slot < packed->keys.size(); ++slot) {
    const auto key = packed->index.key_of_slot[slot];
    const auto& stream = streams[key];
    // Offsets and sizes are stored as uint32, so the blob end and each original size must fit.
    // This is checked before appending.
    if (packed->blob.size() + stream.size() > UINT32_MAX || files[key].bytes.size() > UINT32_MAX) {
      return std::unexpected(std::string("page too large for the asset table"));
    }
    packed->entries.push_back({packed->keys[slot], static_cast<std::uint32_t>(packed->blob.size()),
                               static_cast<std::uint32_t>(stream.size()),
                               static_cast<std::uint32_t>(files[key].bytes.size())});
    packed->blob.insert(packed->blob.end(), stream.begin(), stream.end());
  }

  for (const auto& file : files) {
    // The files are sorted, so script_hashes come out in key order.
    if (file.key.ends_with(".js")) packed->script_hashes.push_back(sha256_source(file.bytes));
  }
  packed->script_hash_views.assign(packed->script_hashes.begin(), packed->script_hashes.end());

  std::vector<std::string> html_keys;
  for (const auto& file : files) {
    if (is_html(file.key)) html_keys.push_back(file.key);
  }
  // The second index covers only the .html keys; its key_of_slot indexes html_keys, so each page's
  // file is found again by key.
  auto html_index = framework::build_perfect_hash(html_keys);
  if (!html_index) return std::unexpected(html_index.error());
  packed->html_index = std::move(*html_index);
  // Reserving up front keeps html_pages from reallocating while pages are added.
  packed->html_pages.reserve(html_keys.size());
  for (auto key : packed->html_index.key_of_slot) {
    const auto& file = *std::ranges::find(files, html_keys[key], &SourceFile::key);
    auto& page = packed->html_pages.emplace_back(PackedAssets::HtmlPage{file.key, inline_script_hashes(file.bytes), {}});
    page.inline_hash_views.assign(page.inline_hashes.begin(), page.inline_hashes.end());
  }
  // This pass runs once all pages exist. It pairs each page key with its view list in html slot
  // order.
  for (const auto& page : packed->html_pages) packed->inline_hashes.push_back({page.key, page.inline_hash_views});
  return packed;
}

}  // namespace asset_pack
