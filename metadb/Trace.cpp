/*
 * Defines the logging category that metadb's trace messages go to.
 */
#include "metadb/Trace.h"

namespace metadb {
// Debug and info messages stay off unless logging rules enable them.
Q_LOGGING_CATEGORY(traceMetadb, "suite.metadb", QtWarningMsg)
} // namespace metadb
