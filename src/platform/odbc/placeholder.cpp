// Filled in as the folder is built.
