/*
 * Runs each listed message class through the codec with bytes from FullEncoding: a new object is
 * empty, parsing and writing return the same bytes, and a shortened body throws. A second test
 * pins the number of table row classes and of their columns.
 */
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
        // The last byte belongs to the last field, so without it that field is incomplete.
        ASSERT_THROW(message.MergeFrom(ByteView(bytes).first(bytes.size() - 1)), InvalidProtocolBufferException);
      }
      // An empty body must also clear whatever the failed parse left behind.
      message.MergeFrom(Bytes{});
      ASSERT_EQ(message.CalculateSize(), 0);
    }
  }
}

TEST(EveryClass, EachTableHasARowClass) {
  int rows = 0, columns = 0;
  for (const MessageType* type : tables::AllMessageTypes()) {
    if (!type->name.ends_with("Define")) continue;
    ++rows;
    columns += static_cast<int>(type->fields.size());
  }
  // The global settings have 228 columns; the tables of the four feature groups 321, 495, 413 and 391.
  EXPECT_EQ(rows, 195);
  EXPECT_EQ(columns, 228 + 321 + 495 + 413 + 391);
}

}  // namespace
}  // namespace proto
