#pragma once

#include "protocol/wire/GeneratedMessage.h"

namespace proto::Dumper {

// One line for the log, such as `<SC_OperState>{MsgId:5, State:1, }`, behind `hint`. Secret fields are left out.
std::string DumpAsString(MessageView message, std::string_view hint = {});

}  // namespace proto::Dumper
