/*
 * Forwards the message operations to the writer, the dumper and the reader, so the class header
 * needs none of them.
 */
#include "protocol/wire/GeneratedMessage.h"

#include "protocol/wire/CodedOutputStream.h"
#include "protocol/wire/Dumper.h"
#include "protocol/wire/MessageWriter.h"

namespace proto {

int MessageView::CalculateSize() const { return MessageWriter(*this).Size(); }

void MessageView::WriteTo(CodedOutputStream& output) const { MessageWriter(*this).WriteTo(output); }

// One writer both measures and fills, so the buffer has exactly the measured size and the lengths
// are computed once.
Bytes MessageView::ToByteArray() const {
  const MessageWriter writer(*this);
  Bytes bytes(writer.Size());
  writer.Fill(bytes);
  return bytes;
}

std::string MessageView::ToString() const { return Dumper::DumpAsString(*this); }

MessageView IMessage::View() const {
  if (!object_) throw engine::NoneError("message");
  return {*type_, object_.get()};
}

// Type() throws for none, so a null object never reaches MergeMessage.
void IMessage::MergeFrom(CodedInputStream& input) const { MergeMessage(Type(), object_.get(), input); }

void IMessage::MergeFrom(ByteView bytes) const { MergeMessage(Type(), object_.get(), bytes); }

}  // namespace proto
