# One line per benchmark program: pi_benchmark(<name> <sources...>).
