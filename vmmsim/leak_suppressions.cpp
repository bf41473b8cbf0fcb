// Linked into vmmsim in the sanitizer build only. Unicorn 2.0.1 keeps a bitmap of the translated
// code in a page once the program's memory is written there (the input structure shares its page
// with the code) and does not free it when the engine is closed: a leak inside the library, the
// only one, which LeakSanitizer would otherwise report at every exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:tb_invalidate_phys_page_fast_arm\n";
}

// Silent about the suppression itself: a run that leaks nothing else writes nothing to stderr.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
