#include "sandbox/core/Faces.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace sandbox {
namespace {

// A made-up lord's face follows the name: a lady by her title or given name, whatever stands around it.
TEST(FacesTest, LadiesWearLadiesFacesAndLordsLordsFaces) {
  const std::set<std::string> ladies{"Head301", "Head302", "Head303", "Head304"};
  for (const char* lady : {"Queen Aelith", "Dame Isolde", "Lady Isolde", "Elswyth Fairfax", "Maud of Wessex",
                           "Brenna Holt", "Freya", "Mildred Wren"}) {
    EXPECT_TRUE(ladies.contains(FaceOf(lady))) << lady << ": " << FaceOf(lady);
  }
  for (const char* lord :
       {"Sir Cadell", "Godwin Blackthorn", "Hugh of Ravensmoor", "Aldric Vane", "Lord Varn", "Edric", "Bo", ""}) {
    EXPECT_FALSE(ladies.contains(FaceOf(lord))) << lord << ": " << FaceOf(lord);
  }
  EXPECT_EQ(FaceOf("Osmund Reed"), FaceOf("Osmund Reed"));
  std::set<std::string> lords;
  for (const char* lord : {"Aldric Vane", "Cedric Marsh", "Edwin Rook", "Gareth Stone", "Osmund Reed", "Hugh"}) {
    lords.insert(FaceOf(lord));
  }
  EXPECT_GT(lords.size(), 1u) << "the lords do not all share one face";
}

}  // namespace
}  // namespace sandbox
