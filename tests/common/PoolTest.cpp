/*
 * Tests reuse of scene nodes and of materials. A node pool hands out copies of a template under a
 * parent, takes them back by hiding or shrinking them, and must keep its counts right when nodes
 * are trimmed, destroyed by others or orphaned by a lost template. Destruction may be deferred, so
 * tests step a frame before checking that a node is gone. The material pool shares one material
 * among equal looks and leaves per-renderer values in property blocks.
 */
#include "common/pool/GameObjectPool.h"
#include "common/pool/MaterialPool.h"
#include "engine/canvas/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "support/EngineTest.h"

namespace game {
namespace {

using testing::ElementsAre;

struct PooledRow : Component {
  REFLECTED;
  void OnPopFromPool() { ++pops; }
  int pops = 0;
};
// OnPopFromPool overrides nothing; listing it as an action here is what lets the pool call it.
COMPONENT(PooledRow, Component, ACTIONS(OnPopFromPool));

class Pool : public test::EngineTest {
 protected:
  Pool() {
    prefab->Add<PooledRow>();
    // A scale other than 1 makes the template's own scale distinguishable from the one the scale
    // pool sets on reuse.
    prefab->SetLocalScale(2);
  }
  // The three numbers are the instances alive, those lying in the pool, and those in the pool that
  // may be destroyed. An instance with CanDestroy off therefore gives 1 / 1 / 0.
  std::string Summary() const { return pool->Core().ReportSummary(); }

  Ref<Node> prefab = Node::Create("row");
  Ref<Node> list = Node::Create("list");
  Ref<GameObjectPool> pool = GameObjectPool::CreateSetActivePool("rows");
};

TEST_F(Pool, ReusesInstancesOfTheSameTemplateOnly) {
  int made = 0;
  const auto count = [&](Ref<Node>) { ++made; };
  const Ref<Node> first = pool->Get(prefab, list, count);
  pool->Release(first);
  // A second release must be ignored with a log entry; queued twice, the same node could be handed
  // to two users.
  pool->Release(first);
  EXPECT_EQ(Logged("item.IsInPool, ignored!"), 1);
  EXPECT_EQ(first->Path(), "[rows]/row(Clone)");
  EXPECT_FALSE(first->ActiveSelf());

  EXPECT_NE(pool->Get(Node::Create("other"), list), first);
  EXPECT_EQ(pool->Get(prefab, list, count), first);
  EXPECT_EQ(first->Parent(), list);
  EXPECT_TRUE(first->ActiveSelf());
  // A freshly made copy gets no pop call, so two Gets give one pop, just as the callback runs for
  // the creation alone.
  EXPECT_EQ(first->Get<PooledRow>()->pops, 1);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Summary(), "2 / 0 / 0");
}

TEST_F(Pool, ScalePoolKeepsInstancesActiveAndReturnsThemAtScaleOne) {
  pool = GameObjectPool::CreateSetScalePool("markers");
  const Ref<Node> instance = pool->Get(prefab, list);
  EXPECT_EQ(instance->LocalScale(), Vec3(2));
  pool->Release(instance);
  EXPECT_TRUE(instance->ActiveInHierarchy());
  EXPECT_EQ(instance->LocalScale(), Vec3(0));
  // The scale before release is not restored: the copy came out at 2, was hidden at 0 and returns
  // at 1.
  EXPECT_EQ(pool->Get(prefab, list)->LocalScale(), Vec3(1));
}

TEST_F(Pool, RecordsCopiesOfAnInactiveTemplateUnderAnInactiveParent) {
  // With neither the template nor the parent active, the copy does not become active on its own,
  // yet the pool must still recognise and count it.
  prefab->SetActive(false);
  list->SetActive(false);
  EXPECT_FALSE(pool->Get(prefab, list)->ActiveSelf());
  pool->ReleaseFirstChild(list);
  EXPECT_EQ(Summary(), "1 / 1 / 1");
}

TEST_F(Pool, ConstrainReleasesFromTheFrontAndDestroysStrangers) {
  const Ref<Node> stranger = Node::Create("placeholder", list);
  const auto three = pool->ConstrainAndGetList(prefab, list, 3);
  // Shrinking from three to one releases three[0] and three[1] and keeps the last. Growing again
  // takes the most recently released, which gives three[2], three[1].
  const auto one = pool->ConstrainAndGetList<PooledRow>(prefab, list, 1);
  Frame();
  EXPECT_FALSE(stranger);
  EXPECT_EQ(one[0]->node, three[2]);
  EXPECT_THAT(pool->ConstrainAndGetList(prefab, list, 2), ElementsAre(three[2], three[1]));
  EXPECT_THROW(pool->Constrain(prefab, nullptr, 1), ArgumentError);
  EXPECT_THROW(pool->Constrain(prefab, pool->node, 1), ArgumentError);

  const Ref<Node> adopted = Node::Create("authored", list);
  // A node the pool did not make can be handed over by naming the template it stands for; the next
  // Get for that template returns it.
  pool->ReleaseAllChildren(list, prefab, [&](Ref<Node> child) { return child == adopted; });
  EXPECT_EQ(pool->Get(prefab, list), adopted);
}

TEST_F(Pool, TrimsTheOldestDestroyableInstances) {
  const auto rows = pool->ConstrainAndGetList(prefab, list, 4);
  rows[2]->Get<GameObjectPoolItem>()->CanDestroy = false;
  pool->StartCacheCountControl(1, 2);
  // The third release brings the cache to 3, above the maximum of 2, so it is cut down to the
  // minimum of 1. Row 2 is the oldest but protected, so rows 3 and 0 go. Row 1 then makes two,
  // which is within the limit.
  for (int index : {2, 3, 0, 1}) {
    pool->Release(rows[index]);
    Frame();
  }
  EXPECT_TRUE(!rows[0] && rows[1] && rows[2] && !rows[3]);
  EXPECT_EQ(Logged("rows start clear cache min:1 max:2 cur:3"), 1);
  // Even a minimum of 0 leaves the protected row 2 in the pool.
  pool->StartCacheCountControl(0, 0);
  EXPECT_EQ(Summary(), "1 / 1 / 0");
}

TEST_F(Pool, NoticesWhatOthersDestroy) {
  const auto rows = pool->ConstrainAndGetList(prefab, list, 3);
  pool->Release(rows[0]);
  // One row is destroyed while pooled and the next while in use; both must leave the counts, so
  // only the third remains.
  rows[0]->Destroy();
  rows[1]->Destroy();
  Frame();
  EXPECT_EQ(Summary(), "1 / 0 / 0");

  prefab->DestroyNow();
  // With its template gone the instance could never be handed out again, so releasing it destroys
  // it.
  pool->Release(rows[2]);
  Frame();
  EXPECT_EQ(Logged("prefab == null, destroyed!"), 1);
  EXPECT_EQ(Summary(), "0 / 0 / 0");
  ExpectError("GameObjectPool Get prefab == null");
  pool->Constrain(prefab, list, 2);
  EXPECT_EQ(list->ChildCount(), 0);
}

TEST_F(Pool, ClearingAndDyingSpareInstancesInUse) {
  const auto rows = pool->ConstrainAndGetList(prefab, list, 3);
  pool->Release(rows[0]);
  pool->ClearAll();
  EXPECT_NE(pool->Get(prefab, list), rows[0]);
  pool->Release(rows[1]);
  pool->Destroy();
  Frame(2);
  // Row 0 went with ClearAll and row 1 with the pool it lay in, while row 2, still in use,
  // survives.
  EXPECT_TRUE(!rows[0] && !rows[1] && rows[2]);
  rows[2]->DestroyNow();
}

// The tone alone decides whether two looks share a material; start differs per renderer and
// travels in the property block. Comparing with another kind of properties throws, since the cast
// is to a reference.
struct Look : IMaterialProperties {
  Look(int tone, float start) : tone(tone), start(start) {}
  bool CheckMaterial(const IMaterialProperties& other) const override {
    return dynamic_cast<const Look&>(other).tone == tone;
  }
  Ptr<Material> MakeMaterial(const std::string& matName) const override {
    const Ptr<Material> material = Material::Create("Sprite");
    material->name = matName;
    return material;
  }
  IMaterialProperties& FillWithMaterial(const Material&) override { return *this; }
  bool UsePropertyBlock() const override { return true; }
  void UpdatePropertyBlock(MaterialPropertyBlock& block) const override { block.SetFloat("_Start", start); }

  int tone;
  float start;
};

TEST_F(Pool, MaterialsAreSharedByLookWhileBlocksStayApart) {
  MaterialPool materials;
  const Ref<Renderer> a = Node::Create()->Add<SpriteRenderer>();
  const Ref<Renderer> b = Node::Create()->Add<SpriteRenderer>();
  materials.Apply(a, New<Look>(1, 0.25f));
  materials.Apply(b, New<Look>(1, 0.5f));
  EXPECT_EQ(a->ActiveMaterial(), b->ActiveMaterial());
  // The later Apply on b must not reach a, although both now use one material.
  EXPECT_EQ(a->properties.GetFloat("_Start"), 0.25f);

  const Ref<Image> image = Node::Create()->Add<Image>();
  // The throw comes after the material has been assigned, which is why the image already shows
  // MatPool_1.
  EXPECT_THROW(materials.Apply(image, New<Look>(2, 0)), NotImplementedError);
  EXPECT_EQ(image->GetMaterial()->name, "MatPool_1");
  // A destroyed material must not be served again, so the same look gets a new one under the next
  // number.
  image->GetMaterial()->MarkDestroyed();
  EXPECT_EQ(materials.GetMaterial(New<Look>(2, 0))->name, "MatPool_2");

  materials.Clear();
  EXPECT_FALSE(a->material);
  // Clearing also restarts the numbering.
  EXPECT_EQ(materials.GetMaterial(New<Look>(1, 0))->name, "MatPool_0");
}

}  // namespace
}  // namespace game
