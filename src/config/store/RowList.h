#pragma once

#include "config/Fwd.h"
#include "engine/core/List.h"
#include "engine/core/Ptr.h"

namespace game {

// Rows of one table. The store owns them and keeps them in place until the client shuts down.
template <class Row>
using RowList = engine::List<engine::Maybe<const Row>>;

}  // namespace game
