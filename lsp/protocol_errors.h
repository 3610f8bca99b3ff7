#ifndef JTQ_LSP_PROTOCOL_ERRORS_H_
#define JTQ_LSP_PROTOCOL_ERRORS_H_

// An error that the server answers a request with: a JSON-RPC or LSP error
// code and its message.
struct jtqProtocolError {
  int code;
  const char* message;
};

// The server's table of errors, each said once.
extern const jtqProtocolError kParseError;            // -32700: the body is no JSON
extern const jtqProtocolError kInvalidRequest;        // -32600: JSON, but no request
extern const jtqProtocolError kMethodNotFound;        // -32601: a request the server does not know
extern const jtqProtocolError kInvalidParams;         // -32602: the parameters lack what is needed
extern const jtqProtocolError kInternalError;         // -32603: the answer failed
extern const jtqProtocolError kServerNotInitialized;  // -32002: before "initialize"
extern const jtqProtocolError kAlreadyInitialized;    // -32600: a second "initialize"
extern const jtqProtocolError kShutDown;              // -32600: after "shutdown"
extern const jtqProtocolError kTooDeep;              // -32600: arrays and objects nested too deep
extern const jtqProtocolError kBadHeader;             // -32700: a header with no Content-Length

#endif  // JTQ_LSP_PROTOCOL_ERRORS_H_
