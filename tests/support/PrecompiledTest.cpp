// The translation unit test_pch compiles its precompiled header with; it defines nothing.
