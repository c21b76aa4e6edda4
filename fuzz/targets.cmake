# One line per fuzz target: pi_fuzz_target(<name> <source> <libraries...>); seeds in corpus/<name>/.
