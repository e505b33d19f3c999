/*
 * Measures how fast a burst of small messages gets from a local peer to its handler over a real
 * socket. The peer and the client's transport live in one process, so the benchmark's thread has
 * to drive both: it polls the peer and runs the posted work until the handler has counted the
 * whole burst.
 */
#include <benchmark/benchmark.h>

#include "engine/scene/FrameLoop.h"
#include "network/connection/MessageProcessor.h"
#include "network/transport/TCPSocketSolution.h"
#include "protocol/app/Session.h"
#include "sandbox/core/GamePort.h"

namespace {

using namespace game;

// Small frames from a socket, through the I/O thread's parser and the main thread's queue, to a handler.
void Dispatch(benchmark::State& state) {
  constexpr int kBurst = 10'000;
  constexpr int kOnlyConnection = 1;
  Bytes burst;
  for (int i = 0; i < kBurst; ++i) {
    std::ranges::copy(sandbox::MakeFrame(SC_OperState{.MsgId = i, .State = 1}), std::back_inserter(burst));
  }

  sandbox::GamePort peer(0, {.onPacket = [](int, ByteView) {}, .onClosed = [](int) {}});
  const auto transport = New<TCPSocketSolution>("bench", true);
  const auto processor = New<MessageProcessor>(transport, nullptr);
  int received = 0;
  bool inOrder = true;
  // MsgId runs from 0 within a burst, so it must equal the count so far; `received` therefore
  // returns to 0 before each send.
  processor->PrivateMsgDispatcher.On<SC_OperState>(
      processor, [&](const SC_OperState& message) { inOrder &= message.MsgId == received++; });

  auto pumpUntil = [&](auto done) {
    // The limit turns a lost frame into a reported error instead of an endless wait.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
      peer.Poll();
      FrameLoop::RunPosted();
    }
    return done();
  };
  const Task<> connecting = transport->Connect("127.0.0.1", peer.Number());
  // Both ends must know of the connection before the peer can send on it.
  pumpUntil([&] { return connecting.IsDone() && peer.ConnectionCount() == 1; });

  for (auto _ : state) {
    received = 0;
    peer.Send(kOnlyConnection, burst);
    if (!pumpUntil([&] { return received == kBurst; }) || !inOrder) {
      state.SkipWithError("frames were lost or reordered");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kBurst);
  FrameLoop::Shutdown();
}
BENCHMARK(Dispatch)->Name("Network/Dispatch")->UseRealTime();

}  // namespace
