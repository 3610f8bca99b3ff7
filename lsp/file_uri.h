#ifndef JTQ_LSP_FILE_URI_H_
#define JTQ_LSP_FILE_URI_H_

#include <string>

// The file path that a "file:" URI names: the authority (empty or
// "localhost") dropped, percent escapes decoded, and the slash before a
// drive letter ("file:///C:/x") removed. Empty for a URI of another scheme,
// a malformed escape, or one that holds or decodes to a control byte (NUL,
// 0x01 to 0x1F, DEL).
std::string pathOfFileUri(const std::string& uri);

// The "file:" URI of an absolute `path`: backslashes as slashes, and every
// byte other than letters, digits, "-._~/" and the colon of a drive letter
// percent-escaped.
std::string fileUriOfPath(const std::string& path);

// The URI of the file `name` in the folder of the file that `uri` names,
// written as `uri` is, up to its last slash (the client's own spelling of
// the folder: VS Code on Windows writes "file:///c%3A/Users/..."), then
// `name` escaped as fileUriOfPath escapes it.
std::string fileUriBeside(const std::string& uri, const std::string& name);

#endif  // JTQ_LSP_FILE_URI_H_
