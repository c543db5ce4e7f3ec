# A seed tells the same story on every build. Floating-point contraction (a*b + c fused into one FMA, which
# g++ does across statements by default wherever the target has FMA, e.g. -march=native) and the fast-math
# reorderings change the last bits of positions, and from there the whole run. Contraction is turned off for
# every target, after the user's CMAKE_CXX_FLAGS so it wins over them; fast math is refused outright.
set(fast_math_flags "-ffast-math|-Ofast|-funsafe-math-optimizations|-fassociative-math|-freciprocal-math")
foreach(variable CMAKE_CXX_FLAGS CMAKE_CXX_FLAGS_DEBUG CMAKE_CXX_FLAGS_RELEASE CMAKE_CXX_FLAGS_RELWITHDEBINFO
                 CMAKE_CXX_FLAGS_MINSIZEREL)
  if(${variable} MATCHES "(^| )(${fast_math_flags})( |$)")
    message(FATAL_ERROR "${variable} has ${CMAKE_MATCH_2}: Hideout's runs are reproducible only with IEEE "
                        "arithmetic, so fast-math flags are not supported")
  endif()
endforeach()
add_compile_options(-ffp-contract=off)
