// QtWebEngine's bundled Chromium frees some of its objects with a sized delete of a base type
// (inside libQt6WebEngineCore, when a page goes away), which AddressSanitizer reports as a
// new/delete type mismatch and aborts on. That check is switched off for this test program only;
// every other AddressSanitizer check stays on, and ASAN_OPTIONS from the environment still wins.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif
