// Placeholder until the window front end and the headless runner land.
int main()
{
    return 0;
}
