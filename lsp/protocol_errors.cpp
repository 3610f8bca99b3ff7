/*
 * Defines the server's shared error constants. The header must stay included: a const at namespace
 * scope has internal linkage unless an extern declaration comes first, so without it other files
 * could not link to these.
 */
#include "lsp/protocol_errors.h"

const jtqProtocolError kParseError{-32700, "the message is not valid JSON"};
const jtqProtocolError kInvalidRequest{-32600, "the message is no JSON-RPC request or notification"};
const jtqProtocolError kMethodNotFound{-32601, "no such method"};
const jtqProtocolError kInvalidParams{-32602, "the parameters lack what the method needs"};
const jtqProtocolError kInternalError{-32603, "the answer failed"};
const jtqProtocolError kServerNotInitialized{-32002, "the server is not initialized yet"};
// Shares -32600 with three other entries, so only the message tells them apart.
const jtqProtocolError kAlreadyInitialized{-32600, "the server is already initialized"};
const jtqProtocolError kShutDown{-32600, "the server is shut down; only \"exit\" is left"};
const jtqProtocolError kBadHeader{-32700, "the message header has no Content-Length"};
const jtqProtocolError kTooDeep{-32600, "the message nests its arrays and objects too deep"};
