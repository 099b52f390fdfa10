#pragma once
// Internal invariants. ENGINE_CHECK(condition, message) tests a condition
// the engine's own code relies on (an index kept in step with a list, a
// count that cannot go below zero). When it does not hold, the message is
// logged once per place with the file, the line and the condition, and the
// check gives false so the caller takes its safe way out; the program never
// stops for it. When it holds, it costs a predicted branch.
//
//   if (!ENGINE_CHECK(slot < list.size(), "renderer slot out of range")) return;

namespace engine {

// Logs a failed check (once per file and line) and gives false.
bool FailedCheck(const char* file, int line, const char* condition, const char* message);

}  // namespace engine

#define ENGINE_CHECK(condition, message)                  \
    (__builtin_expect(static_cast<bool>(condition), 1) || \
     ::engine::FailedCheck(__FILE__, __LINE__, #condition, message))
