#pragma once

#include <string>
#include <string_view>

namespace game {

/// Text that another player sent (a chat line, a mail's title or content) without the tags that change its size or
/// weight: size, bold and italic go, in whatever spelling the text engine would still read, also where removing one tag
/// joins the pieces around it into another. Colours, emoji keys and link markup stay.
std::string WithoutStyleTags(std::string_view text);

}  // namespace game
