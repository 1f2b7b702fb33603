// Keeps the core library non-empty until its first module lands.
