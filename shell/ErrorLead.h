#pragma once
// The sentence that opens the message reporting a failure, in each of the
// three programs; the failure's description follows after a line break.
// Messages that put a sentence of their own before it ("Are you sure ...?")
// are written out where they are shown.
namespace shell {

inline constexpr char ErrorLead[] = "Something went very wrong and resulted in the following error:";

} // namespace shell
