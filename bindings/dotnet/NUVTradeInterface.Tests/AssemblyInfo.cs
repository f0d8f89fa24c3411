using Xunit;

// The adapter's bridge, code maps and order registry are process-wide, and so
// is the working directory it reads: one test at a time.
[assembly: CollectionBehavior(DisableTestParallelization = true)]
