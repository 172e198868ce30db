package org.nubo.testing;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.stream.Stream;

/** A fresh writable folder for one run of the game, removed when the test ends. */
public final class DataFolder implements AutoCloseable {
    private final Path path;

    public DataFolder() {
        try {
            path = Files.createTempDirectory("nubo-java-host-");
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    public String path() {
        return path.toString();
    }

    @Override
    public void close() {
        try (Stream<Path> all = Files.walk(path)) {
            all.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        } catch (IOException e) {
            System.out.println("could not remove " + path + ": " + e);
        }
    }
}
