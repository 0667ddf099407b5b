// Placeholder until the telegraph tables are generated.
