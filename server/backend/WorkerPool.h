#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace korvath::server {

// Threads that run the backend's database work off the I/O thread. Each worker has a state of
// its own (its database connection), made on that thread when it starts. At most maxWaiting jobs
// wait for a worker; a job past that is refused, never queued without bound.
template <typename State>
class WorkerPool {
 public:
  using Job = std::function<void(State&)>;

  WorkerPool(int threads, size_t maxWaiting, std::function<State()> makeState) : maxWaiting_(maxWaiting) {
    for (int i = 0; i < threads; ++i)
      threads_.emplace_back([this, makeState] {
        State state = makeState();
        for (;;) {
          Job job;
          {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
          }
          job(state);
        }
      });
  }
  ~WorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (auto& thread : threads_) thread.join();
  }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False, with the job dropped, when maxWaiting jobs wait already.
  bool TryPost(Job job) {
    {
      std::lock_guard lock(mutex_);
      if (jobs_.size() >= maxWaiting_) return false;
      jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
    return true;
  }

 private:
  const size_t maxWaiting_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace korvath::server
