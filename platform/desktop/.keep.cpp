// Keeps the library non-empty before its first sources land.
