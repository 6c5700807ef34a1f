// The page's keeper of the folder while no program runs: the module's file system, mounted on
// the browser's store, is all it is for.
int main() {
    return 0;
}
