// Stands in for an installed player: the tests read its stamped version.
int main()
{
    return 0;
}
