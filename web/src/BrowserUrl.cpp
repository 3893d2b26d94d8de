// libcurl's URL parsing calls (see urlparse/curl/curl.h), answered by the browser's URL parser.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "curl/curl.h"

struct Curl_URL {
  std::string scheme;
  std::string host;
};

namespace {

// Writes "scheme\nhost" of an absolute URL into `out` (malloc'd), or returns 0 when it is not one.
// The scheme is given without its colon; an IPv6 host keeps its brackets, as curl gives it.
EM_JS(char*, ParseUrl, (const char* text), {
  var url;
  try {
    url = new URL(UTF8ToString(text));
  } catch (e) {
    return 0;
  }
  var parts = url.protocol.replace(/ : $ /, "") + "\n" + url.hostname;
  var size = lengthBytesUTF8(parts) + 1;
  var out = _malloc(size);
  stringToUTF8(parts, out, size);
  return out;
});

char* Copy(const std::string& s) {
  char* out = static_cast<char*>(std::malloc(s.size() + 1));
  if (out) std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

}  // namespace

extern "C" {

CURLU* curl_url(void) { return new Curl_URL(); }

void curl_url_cleanup(CURLU* handle) { delete handle; }

CURLUcode curl_url_set(CURLU* handle, CURLUPart what, const char* part, unsigned int) {
  if (!handle || !part) return CURLUE_BAD_HANDLE;
  if (what != CURLUPART_URL) return CURLUE_BAD_HANDLE;
  char* parsed = ParseUrl(part);
  if (!parsed) return CURLUE_MALFORMED_INPUT;
  const std::string parts(parsed);
  std::free(parsed);
  const size_t cut = parts.find('\n');
  handle->scheme = parts.substr(0, cut);
  handle->host = cut == std::string::npos ? std::string() : parts.substr(cut + 1);
  return CURLUE_OK;
}

CURLUcode curl_url_get(CURLU* handle, CURLUPart what, char** part, unsigned int) {
  if (!handle || !part) return CURLUE_BAD_HANDLE;
  *part = nullptr;
  const std::string* value = what == CURLUPART_SCHEME ? &handle->scheme
                             : what == CURLUPART_HOST ? &handle->host
                                                      : nullptr;
  if (!value) return CURLUE_BAD_HANDLE;
  if (value->empty()) return what == CURLUPART_HOST ? CURLUE_NO_HOST : CURLUE_NO_SCHEME;
  *part = Copy(*value);
  return *part ? CURLUE_OK : CURLUE_OUT_OF_MEMORY;
}

void curl_free(void* p) { std::free(p); }

}  // extern "C"
