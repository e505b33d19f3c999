#pragma once

namespace game {

/// One cell of the emoji atlas, in texture coordinates: its lower-left corner and its side. In a text's layout `len` is
/// the key's length in characters; in the table it is 0.
struct EmojiInfo {
  float x = 0;
  float y = 0;
  float size = 0;
  int len = 0;
};

}  // namespace game
