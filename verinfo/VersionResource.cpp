/*
 * Turns the bytes of a version resource into one language block. TResource decodes single nodes
 * and lists a node's children, checking each node against its parent's end; FirstStringTable walks
 * from the root down to the first table, and Table converts that table's keys and texts to UTF-8.
 * The result owns its strings, so it does not depend on the input bytes afterwards.
 */
#include "verinfo/VersionResource.h"

#include <unicode/utf16.h>

#include "text/Utf8.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rhymell {

namespace {

constexpr std::size_t HeaderSize = 6;  // length, value length, type
constexpr std::uint16_t TextType = 1;

// One decoded node. Its positions are offsets from the start of the resource, not of the node.
struct TNode {
  std::size_t End = 0;  // just past the node and its children
  std::uint16_t ValueLength = 0;
  std::uint16_t Type = 0;
  std::u16string Key;
  std::size_t Value = 0;     // where the value starts
  std::size_t Children = 0;  // where the first child starts
};

std::size_t Align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

class TResource {
 public:
  explicit TResource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Little-endian on any host. Unchecked: the caller must know that offset + 1 is inside the
  // bytes.
  std::uint16_t U16(std::size_t offset) const {
    return static_cast<std::uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
  }

  // The node at `offset`, which must end by `limit`.
  TNode Node(std::size_t offset, std::size_t limit) const {
    // The subtraction needs offset <= limit, or it would wrap around.
    if (limit - offset < HeaderSize) Fail("a node header", offset, limit);
    TNode node;
    const std::uint16_t length = U16(offset);
    node.ValueLength = U16(offset + 2);
    node.Type = U16(offset + 4);
    // The lower bound also keeps Children moving forward: a length of 0 would make it read the
    // same node forever.
    if (length < HeaderSize || length > limit - offset)
      Fail("a node of " + std::to_string(length) + " bytes", offset, limit);
    node.End = offset + length;
    std::size_t at = offset + HeaderSize;
    for (; at + 1 < node.End && U16(at) != 0; at += 2) node.Key.push_back(static_cast<char16_t>(U16(at)));
    if (at + 1 >= node.End) Fail("the key of a node", offset, node.End);
    node.Value = std::min(Align4(at + 2), node.End);
    // Text lengths count 16-bit units, others bytes. A text node at 0 with key "AB" and value
    // length 3 has its value at 12, ending at 18, so its children start at 20.
    const std::size_t valueBytes = node.Type == TextType ? 2 * std::size_t{node.ValueLength} : node.ValueLength;
    // A value length that overshoots is cut to the node's end, which leaves no children, rather
    // than raising.
    node.Children = std::min(Align4(node.Value + valueBytes), node.End);
    return node;
  }

  // The children of `parent`, in stored order.
  std::vector<TNode> Children(const TNode& parent) const {
    std::vector<TNode> children;
    // Fewer than six leftover bytes cannot hold a header and are ignored.
    for (std::size_t at = parent.Children; at + HeaderSize <= parent.End;) {
      children.push_back(Node(at, parent.End));
      at = Align4(children.back().End);
    }
    return children;
  }

  // A text value: UTF-16 units up to the first NUL, the value length or the
  // node's end, whichever comes first.
  std::u16string Text(const TNode& node) const {
    std::u16string text;
    for (std::size_t at = node.Value; at + 1 < node.End && text.size() < node.ValueLength; at += 2) {
      const std::uint16_t unit = U16(at);
      if (unit == 0) break;
      text.push_back(static_cast<char16_t>(unit));
    }
    return text;
  }

  std::size_t Size() const { return bytes_.size(); }

 private:
  [[noreturn]] static void Fail(const std::string& what, std::size_t offset, std::size_t limit) {
    throw TNoVersionInfoError(what + " at offset " + std::to_string(offset) + " runs past its end at " +
                              std::to_string(limit));
  }

  std::span<const std::uint8_t> bytes_;
};

std::string Utf8(std::u16string_view text) {
  std::string out;
  // A lone surrogate becomes U+FFFD, as an ill-formed UTF-8 sequence does.
  for (std::size_t i = 0; i < text.size();) {
    UChar32 cp = 0;
    // The macro advances i itself, by two units for a surrogate pair.
    U16_NEXT_OR_FFFD(text.data(), i, text.size(), cp);
    text::AppendUtf8(out, static_cast<char32_t>(cp));
  }
  return out;
}

TLanguageBlock Table(const TResource& resource, const TNode& table) {
  TLanguageBlock block{Utf8(table.Key), {}};
  for (const TNode& entry : resource.Children(table))
    block.Entries.push_back({Utf8(entry.Key), Utf8(resource.Text(entry))});
  return block;
}

}  // namespace

std::optional<TLanguageBlock> FirstStringTable(std::span<const std::uint8_t> bytes) {
  const TResource resource(bytes);
  const TNode root = resource.Node(0, resource.Size());
  // All children of the root are decoded first, so a damaged sibling raises even when it follows
  // the wanted node.
  for (const TNode& child : resource.Children(root)) {
    if (child.Key != u"StringFileInfo") continue;
    const std::vector<TNode> tables = resource.Children(child);
    if (!tables.empty()) return Table(resource, tables.front());
  }
  return std::nullopt;
}

}  // namespace rhymell
