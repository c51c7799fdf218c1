# Debian's hardening for the native build, as dpkg-buildflags gives it to every package: a
# stack protector for functions with arrays; checked string and memory functions where the
# optimiser can see the buffers' sizes (in the optimised builds only, not in the sanitizers'
# RelWithDebInfo, whose checks it would bypass); and the GOT read-only once every symbol is
# bound at start. lintian --pedantic checks the packaged binary for each.
add_compile_options(-fstack-protector-strong)
add_compile_definitions($<$<CONFIG:Release,MinSizeRel>:_FORTIFY_SOURCE=2>)
add_link_options(-Wl,-z,relro,-z,now)
