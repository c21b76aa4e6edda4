# Every test program links the whole game: lld does that several times faster than the default
# linker, so it is used wherever the compiler can drive it.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld PI_HAS_LLD)
if(PI_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()
