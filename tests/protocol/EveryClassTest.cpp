#include <gtest/gtest.h>

#include <algorithm>

#include "FullEncoding.h"

namespace proto {
namespace {

TEST(EveryClass, SurvivesARoundTripResetsAndRefusesACutOffBody) {
  for (const auto types : {AllMessageTypes(), tables::AllMessageTypes()}) {
    for (const MessageType* type : types) {
      SCOPED_TRACE(type->name);
      const Bytes bytes = FullEncoding(*type);
      const IMessage message(*type, type->New());
      ASSERT_EQ(message.CalculateSize(), 0);

      message.MergeFrom(bytes);
      ASSERT_EQ(message.ToByteArray(), bytes);
      if (!bytes.empty()) {
        ASSERT_THROW(message.MergeFrom(ByteView(bytes).first(bytes.size() - 1)), InvalidProtocolBufferException);
      }
      message.MergeFrom(Bytes{});
      ASSERT_EQ(message.CalculateSize(), 0);
    }
  }
}

TEST(EveryClass, EachTableHasARowClass) {
  auto isRow = [](const MessageType* type) { return type->name.ends_with("Define"); };
  EXPECT_EQ(std::ranges::count_if(tables::AllMessageTypes(), isRow), 195);
}

}  // namespace
}  // namespace proto
