// The part of libcurl's URL API the engine uses (parsing a URL into its scheme and host), for the
// browser build, which has no libcurl: BrowserUrl.cpp answers it with the browser's own URL parser.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Curl_URL CURLU;

typedef enum {
  CURLUE_OK = 0,
  CURLUE_BAD_HANDLE = 1,
  CURLUE_MALFORMED_INPUT = 3,
  CURLUE_OUT_OF_MEMORY = 7,
  CURLUE_NO_SCHEME = 9,
  CURLUE_NO_HOST = 14,
} CURLUcode;

typedef enum {
  CURLUPART_URL,
  CURLUPART_SCHEME,
  CURLUPART_USER,
  CURLUPART_PASSWORD,
  CURLUPART_OPTIONS,
  CURLUPART_HOST,
  CURLUPART_PORT,
  CURLUPART_PATH,
  CURLUPART_QUERY,
  CURLUPART_FRAGMENT,
  CURLUPART_ZONEID
} CURLUPart;

CURLU* curl_url(void);
void curl_url_cleanup(CURLU* handle);
CURLUcode curl_url_set(CURLU* handle, CURLUPart what, const char* part, unsigned int flags);
CURLUcode curl_url_get(CURLU* handle, CURLUPart what, char** part, unsigned int flags);
void curl_free(void* p);

#ifdef __cplusplus
}
#endif
